#pragma once
// A family's device window without a meter, as the families' logic tests
// use it: built on the blank-page UI frame (PageIndexUI.h) at address 1 with
// its caption, and the requests it hands out on a page.
//   auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
//   EXPECT_EQ(PageRequests(*window, KelvroPage::Energy, 2), (QStringList{EN, EN}));
#include "support/PageIndexUI.h"

#include <QStringList>

#include <memory>

template <class TWindow> std::unique_ptr<TWindow> NewFamilyWindow(int Model) {
  auto window = std::make_unique<TWindow>(nullptr, Model, PageIndexUIClass());
  window->DevAddr = 1;
  window->DevMemo = QStringLiteral("Meter");
  window->SetCaption(window->BuildCaption(window->Caption()));
  return window;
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
