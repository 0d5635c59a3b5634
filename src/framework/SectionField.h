#pragma once
// A field of a settings section: the window holds its settings mirror as one
// plain struct per section (W::General of TKelvroLGeneral), and a settings
// row, a page field or a parameter key names the field in it as
// SectionField(&W::General, &TKelvroLGeneral::PT1). It reaches the field
// from the window, and two of them are equal when they name the same field,
// so pages find a setting's row by it as by a member pointer. Family-neutral.
template <class W, class S, class T> struct TSectionField {
  S W::*Section;
  T S::*Field;

  T &operator()(W &Window) const { return (Window.*Section).*Field; }
  const T &operator()(const W &Window) const { return (Window.*Section).*Field; }
  bool operator==(const TSectionField &Other) const { return Section == Other.Section && Field == Other.Field; }
};

template <class W, class S, class T> TSectionField<W, S, T> SectionField(S W::*Section, T S::*Field) {
  return {Section, Field};
}

// The window class and value type of a place: a member pointer of the
// window or a section field.
template <class P> struct TPlaceTraits {};
template <class W, class T> struct TPlaceTraits<T W::*> {
  using Window = W;
  using Value = T;
};
template <class W, class S, class T> struct TPlaceTraits<TSectionField<W, S, T>> {
  using Window = W;
  using Value = T;
};
