/*
 * Answers modal forms without a modal loop by installing Run as the modal runner and playing
 * queued steps.
 */
#include "support/ScriptedForms.h"

#include "platform/ShowModal.h"

#include <gtest/gtest.h>

ScriptedForms::ScriptedForms() : previous_(SetModalRunner([this](QDialog &Form) { return Run(Form); })) {}

ScriptedForms::~ScriptedForms() {
  SetModalRunner(std::move(previous_));
  EXPECT_TRUE(steps_.isEmpty()) << steps_.size() << " scripted form step(s) were never used";
}

int ScriptedForms::Run(QDialog &Form) {
  Form.setResult(QDialog::Rejected);
  Form.show();
  Shown.append(Form.windowTitle());
  if (steps_.isEmpty()) {
    ADD_FAILURE() << "no scripted step for the form \"" << Form.windowTitle().toStdString() << "\"";
  } else {
    // The step leaves the queue before it runs, so a form opened from inside it re-enters Run and
    // takes the following one.
    const Step step = steps_.takeFirst();
    step(Form);
  }
  if (Form.isVisible()) Form.reject();
  return Form.result();
}
