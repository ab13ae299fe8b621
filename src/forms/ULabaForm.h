#pragma once

#include <QDialog>

#include <memory>
#include <random>

#include "experiment/Experiment.h"
#include "forms/PlainMessage.h"

namespace Ui {
class TLabaForm;
}
class QTimer;

// The lab work: the student enters the initial values, starts a run, watches
// the time and takes up to five readings. Every number comes from the
// experiment core; the window only mirrors its outcomes.
class TLabaForm : public QDialog {
  Q_OBJECT

public:
  TLabaForm(kinetics::ExperimentState& state, Messenger messenger, QWidget* parent = nullptr);
  ~TLabaForm() override;

public slots:
  void StartButtonClick();
  void MyOnTimer();
  void WriteButtonClick();
  void ClearButtonClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateMy();
  void EmptyReadings();
  void StopTimer();

  std::unique_ptr<Ui::TLabaForm> ui;
  QTimer* Timer1;
  kinetics::ExperimentState& state;
  Messenger messenger;
  std::mt19937 random;
};

// The lab work window while it is open; null otherwise.
extern TLabaForm* LabaForm;
