#pragma once
// A family's device window without a meter, as the families' logic tests
// use it: built on the blank-page UI frame (PageIndexUI.h) at address 1 with
// its caption, and the requests it hands out on a page. The page tests give
// the family's own frame; a window that must answer from its registry row is
// built from the row, as the window factory builds it.
//   auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
//   EXPECT_EQ(PageRequests(*window, KelvroPage::Energy, 2), (QStringList{EN, EN}));
//   auto paged = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY, UIFrameClassOf<TFormKelvroL>());
//   auto ofRow = NewFamilyWindowOfRow<TFormKelvroVQForm>(vqVQT);
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"

#include <QStringList>

#include <memory>
#include <utility>

// The window at address 1 with its caption.
template <class TWindow> std::unique_ptr<TWindow> AddressedFamilyWindow(std::unique_ptr<TWindow> Window) {
  Window->DevAddr = 1;
  Window->DevMemo = QStringLiteral("Meter");
  Window->SetCaption(Window->BuildCaption(Window->Caption()));
  return Window;
}

// The window on the UI frame FrameClass (UIFrameClassOf<TFrame>() for the
// family's own pages).
template <class TWindow, class TFrameClass>
std::unique_ptr<TWindow> NewFamilyWindow(int Model, TFrameClass FrameClass) {
  return AddressedFamilyWindow(std::make_unique<TWindow>(nullptr, Model, std::move(FrameClass)));
}

template <class TWindow> std::unique_ptr<TWindow> NewFamilyWindow(int Model) {
  return NewFamilyWindow<TWindow>(Model, PageIndexUIClass());
}

// The window of the model's registry row on the blank-page frame.
template <class TWindow> std::unique_ptr<TWindow> NewFamilyWindowOfRow(int Model) {
  return AddressedFamilyWindow(std::make_unique<TWindow>(nullptr, FamilyTypeRow<TWindow>(Model), PageIndexUIClass()));
}

// Opens page Page and takes the next Count requests the window hands out.
template <class TWindow> QStringList PageRequests(TWindow &Window, int Page, int Count) {
  PageIndexUI(Window)->ShowPage(Page);
  QStringList texts;
  for (int i = 0; i < Count; ++i) {
    QString request;
    Window.NextRequest(request);
    texts << request;
  }
  return texts;
}
