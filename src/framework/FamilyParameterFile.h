#pragma once
// A family window's parameter file from the declaration's file sections:
// loading the window's own file or an import (every key checked, the
// sections it holds noted, the write-all's check of what it would send),
// saving it, and the user's export of only what the window read or
// loaded. The third layer of the family driver (FamilyDriver.h), over its
// write-all (FamilyWriteAll.h); it keeps no state of its own.
#include "framework/FamilyWriteAll.h"
#include "platform/TMemIniFile.h"

template <class M, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyParameterFile : public TFamilyWriteAll<M, TBlock, Models, TFacts> {
  using TWriteAll = TFamilyWriteAll<M, TBlock, Models, TFacts>;
  using TReads = TFamilyReads<M, TBlock, Models, TFacts>;

public:
  using TReads::Block, TReads::NoteLoaded, TWriteAll::WriteAllSendsScaling, TWriteAll::WriteRatios;
  using TWriteAll::TWriteAll;

  // ---- The parameter file ----------------------------------------------------
  // The model's sections into Mirror as Reading says, the file read once
  // (an import has read it already); false when a section the rows need is
  // missing (TParameterNeed). An import is refused when a custom row would
  // refuse a value it gave (CheckConvertedKeys) or the write-all would
  // refuse what it leaves the window (CheckWriteAll; Password as the send
  // takes it).
  bool LoadParameters(const QString &FileName, M &Mirror, const TParameterReading &Reading = {},
                      const QString *Password = nullptr) {
    TParameterImport *import = Reading.Import();
    std::optional<TMemIniFile> own;
    if (!import) own.emplace(FileName);
    const TMemIniFile &ini = import ? import->Ini() : *own;
    const TFactsOf facts(host_);
    // What the write-all refuses of the window's values before the file changes any.
    std::optional<TWriteAllRefusals> before;
    if (import) before = WriteAllRefusals(Mirror, Password, false);
    // Should the import be undone, what follows from the values follows them again, undone last.
    if (import)
      for (const TParameterSection<M> &section : family_.Parameters)
        if (section.Follow && HasModel(section.Models, host_.FamilyModel()))
          import->OnUndo([&Mirror, follow = section.Follow] { follow(Mirror); });
    bool found = true, keyNeeded = false, keyHeld = false;
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel())) continue;
      const TParameterKeys<M> &keys = section.KeyTable();
      if (section.Need == TParameterNeed::AnyKey) {
        keyNeeded = true;
        keyHeld = keyHeld || std::any_of(keys.begin(), keys.end(), [&](const TParameterKey<M> &Key) {
                    return ini.ValueExists(section.Name, Key.Key);
                  });
      }
      // Keys the meter does not have are not loaded: their fields keep what was read.
      const bool meterHasKeys = section.When.template Holds<TFacts>(facts);
      if (meterHasKeys && section.Need == TParameterNeed::Section)
        found = ReadParameterKeys(ini, section.Name, keys, Mirror, Reading) && found;
      else if (meterHasKeys)
        ReadOptionalParameterKeys(ini, section.Name, keys, Mirror, Reading);
      RestoreFixedWidth(section.FixedWidth, keys, Mirror, import);
    }
    for (const TParameterSection<M> &section : family_.Parameters)
      if (section.Follow && HasModel(section.Models, host_.FamilyModel())) section.Follow(Mirror);
    // The window's own file loaded at start (TParameterLoad) holds every
    // key, with defaults for the sections it never read: it holds no
    // section for a write.
    if (!Reading.Load()) {
      const std::set<const void *> fromFile = ModelFields(Mirror, &ini);
      NoteLoaded(Mirror, [&fromFile](const void *Field) { return fromFile.contains(Field); }, import);
    }
    if (import) {
      UncountOtherModels(*import, Mirror);
      // A custom row's key is converted whichever sections the write-all
      // sends, its setpoints at the ratios the write-all gives the meter.
      const TMeterRatios ratios = WriteRatios(Mirror, WriteAllSendsScaling(Mirror));
      for (const TParameterSection<M> &section : family_.Parameters)
        if (HasModel(section.Models, host_.FamilyModel()) && section.When.template Holds<TFacts>(facts))
          CheckConvertedKeys(*import, section.Name, KeysConvertedAtImport(*import, section, ratios), Mirror, ratios);
      CheckWriteAll(*import, Mirror, Password, *before, ratios);
    }
    return found && (!keyNeeded || keyHeld);
  }
  // The model's sections from Mirror, written once; keys the meter lacks
  // (a row whose facts do not hold) keep what the file holds.
  void SaveParameters(const QString &FileName, M &Mirror) const {
    TMemIniFile ini(FileName);
    ini.SetOwnerOnly(true);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      WriteParameterKeys(ini, section.Name, section.KeyTable(), Mirror);
    }
    ini.UpdateFile();
  }

  // The model's sections from Mirror as the user's export: only what the
  // window read from the meter or loaded from a file. The keys of a section
  // it never read (on this connection or an earlier one) nor loaded are
  // left out, and taken out of a file written over, so the file holds no
  // defaults as the meter's values; so are those of a section the meter
  // lacks (another model's). Answers the captions of the model's sections
  // left out.
  QStringList ExportParameters(const QString &FileName, M &Mirror) const {
    std::set<const void *> known, unknown;
    QStringList leftOut;
    for (const TSectionWrite<M, TBlock> &section : family_.Sections) {
      const bool ofWindow = RowOfWindow(section, Mirror);
      const bool isKnown =
          ofWindow && (loaded_.contains(section.Section) ||
                       EveryBlockOf(section, Mirror, [this](TBlock Which) { return !Block(Which).isEmpty(); }));
      for (const TSettingPlace &place : SectionPlaces(section, Mirror)) (isKnown ? known : unknown).insert(place.Field);
      if (ofWindow && !isKnown && !leftOut.contains(section.Caption)) leftOut << section.Caption;
    }
    TMemIniFile ini(FileName);
    ini.SetOwnerOnly(true);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      TParameterKeys<M> kept;
      for (const TParameterKey<M> &key : section.KeyTable()) {
        const void *field = ParameterField(key, Mirror);
        if (unknown.contains(field) && !known.contains(field)) ini.DeleteKey(section.Name, key.Key);
        else kept.push_back(key);
      }
      WriteParameterKeys(ini, section.Name, kept, Mirror);
    }
    ini.UpdateFile();
    return leftOut;
  }

private:
  template <class, typename, std::size_t, typename> friend class TFamilyDriver;
  using typename TReads::TFactsOf, typename TWriteAll::TWriteAllRefusals;
  using TReads::ModelFields, TReads::ParameterField, TReads::EveryBlockOf, TReads::RowOfWindow, TReads::SectionPlaces,
        TReads::family_, TReads::host_, TReads::loaded_, TWriteAll::WriteAllRefusals, TWriteAll::CheckWriteAll,
        TWriteAll::WrittenAsRead;

  // The keys of Section whose values the import converts: all but those
  // that hold a value an export writes for words a window sends only as
  // read, which the write-all converts at the send.
  TParameterKeys<M> KeysConvertedAtImport(const TParameterImport &Import, const TParameterSection<M> &Section,
                                          const TMeterRatios &Ratios) const {
    TParameterKeys<M> keys;
    for (const TParameterKey<M> &key : Section.KeyTable())
      if (key.Converted && !WrittenAsRead(Import, Section, key.Key, Ratios)) keys.push_back(key);
    return keys;
  }
  // Takes the keys of settings the model lacks (another model's sections,
  // which the family's file rows carry for every model) out of the import's
  // counts: the file of the model never holds them.
  void UncountOtherModels(TParameterImport &Import, M &Mirror) const {
    std::set<const void *> ours, others;
    for (const TSectionWrite<M, TBlock> &section : family_.Sections)
      for (const TSettingPlace &place : SectionPlaces(section, Mirror))
        (RowOfWindow(section, Mirror) ? ours : others).insert(place.Field);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      for (const TParameterKey<M> &key : section.KeyTable()) {
        const void *field = ParameterField(key, Mirror);
        if (others.contains(field) && !ours.contains(field))
          Import.Uncount(!Import.Ini().ValueExists(section.Name, key.Key));
      }
    }
  }
};
