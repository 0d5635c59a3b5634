#pragma once
// The read-out fields the SJ family's readings pages are declared with: a
// word (or a dword, high word first) of the window's last reply of a block,
// shown by the family's value rules with its unit; empty before the first
// reply.
#include "families/sj/frmKelvroSJForm.h"
#include "framework/PageControls.h"
#include "framework/RegisterWords.h"
#include "framework/TablePage.h"

#include <QLabel>

namespace KelvroSJFields {

using W = TFormKelvroSJForm;

inline TPageField Value(const char *Caption, const char *Name, TKelvroSJBlock Block, int Word, TQuantityKind Kind) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [=](const W &w) {
    const QVector<uint16_t> &words = w.Block(Block);
    return Word < words.size() ? w.ValueText(Kind, words[Word]) : QString();
  });
}

inline TPageField DWordValue(const char *Caption, const char *Name, TKelvroSJBlock Block, int Word,
                             TQuantityKind Kind) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [=](const W &w) {
    const QVector<uint16_t> &words = w.Block(Block);
    return Word + 1 < words.size() ? w.ValueText(Kind, DWordAt(words, Word)) : QString();
  });
}

// Word Word of the real-time block (0x0130) in its kind.
inline TPageField RealTime(const char *Caption, const char *Name, int Word) {
  return Value(Caption, Name, TKelvroSJBlock::RealTime, Word, KelvroSJRealTimeWord::Kinds[size_t(Word)]);
}

inline TPageGroup Group(const char *Name, std::vector<TPageField> Fields, int Columns = 1) {
  return {QString(), QString::fromLatin1(Name), std::move(Fields), Columns};
}

// The value labels of Page's groups named in Groups (all groups when none) show their values in blue.
inline void ShowValuesInBlue(TTablePage &Page, const QStringList &Groups = {}) {
  for (const TPageGroup &group : Page.Table().Groups) {
    if (!Groups.isEmpty() && !Groups.contains(group.Name)) continue;
    for (const TPageField &field : group.Fields)
      if (auto *label = Page.ControlAs<QLabel>(field.Name); label && field.Kind == TFieldKind::Readout)
        SetLabelColor(label, Qt::blue);
  }
}

} // namespace KelvroSJFields
