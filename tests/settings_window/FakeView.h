#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Unit1/Tsetting.h"
#include "platform/Application.h"

namespace kobanto::test {

// The settings window's controls without a toolkit, with the initial states of the window's layout
// table and keeping to the controls' rules (a track bar's position is limited to its range; a
// radio button shows the state it is given and reports a click to the logic).
class FakeView : public TsettingView {
 public:
  explicit FakeView(Tsetting& form);

  void ShowWindow() override { visible = true; }
  void HideWindow() override { visible = false; }
  bool WindowVisible() const override { return visible; }

  bool Checked(Control control) const override { return At(control).checked; }
  void SetChecked(Control control, bool checked) override { At(control).checked = checked; }
  int Position(Control control) const override { return At(control).position; }
  void SetPosition(Control control, int position) override;
  std::string Text(Control control) const override { return At(control).text; }
  void SetText(Control control, const std::string& text) override { At(control).text = text; }
  void SetEnabled(Control control, bool enabled) override { At(control).enabled = enabled; }
  void SizeLabelsToText() override { labelsSized = true; }

  bool Enabled(Control control) const { return At(control).enabled; }
  // A user's click on a radio button, and a user's move of a track bar.
  void Click(Control radio);
  void Drag(Control bar, int position);

  bool visible = false;
  bool labelsSized = false;

 private:
  struct State {
    bool checked = false;
    bool enabled = true;
    int position = 0;
    std::string text;
  };
  State& At(Control control) { return controls_[control]; }
  const State& At(Control control) const { return controls_.at(control); }

  Tsetting& form_;
  std::map<Control, State> controls_;
};

// The message loop, reduced to the quit request it was given.
class RecordingLoop : public MessageLoop {
 public:
  int Run() override { return quit.value_or(-1); }
  void PostQuit(int status) override { quit = status; }
  std::optional<int> quit;
};

}  // namespace kobanto::test
