#pragma once
// A scripted stand-in for the program's modal forms: installed for its
// lifetime, it shows each form the program opens through ShowModal without a
// modal loop, plays the next scripted step on it (fill controls, click
// buttons; a click may open a further form, which takes the step after) and
// answers the form's result. A form still open after its step is cancelled.
// A form opened with no step left fails the test and is cancelled.
//   ScriptedForms forms;
//   forms.Then([](QDialog &form) { ... click "OK" ... });
//   main.SetPortManagerExecute();
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class ScriptedForms {
public:
  using Step = std::function<void(QDialog &Form)>;

  ScriptedForms();
  ~ScriptedForms();
  ScriptedForms(const ScriptedForms &) = delete;
  ScriptedForms &operator=(const ScriptedForms &) = delete;

  void Then(Step Next) { steps_.append(std::move(Next)); }
  // The captions of the forms shown, in order.
  QStringList Shown;

private:
  // The runner installed before this one, put back when this one goes.
  std::function<int(QDialog &Form)> previous_;
  int Run(QDialog &Form);
  QList<Step> steps_;
};
