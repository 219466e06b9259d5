/*
 * Runs the conversion batch when the completion window is created, closes that window when the
 * batch finishes, and closes the settings window on close.
 */
#include "Unit2/Thenkan.h"

namespace kobanto {

Thenkan::Thenkan(Application& application, TForm* const& setting, Batch batch,
                 const WindowFactory& makeWindow)
    : TForm(application), setting_(setting), batch_(std::move(batch)), window_(makeWindow(*this)) {}

void Thenkan::FormCreate() {
  // An empty batch, or one that returns false, leaves the window open.
  if (batch_ && batch_()) Close();
}

void Thenkan::FormClose(CloseAction& /*action*/) { setting_->Close(); }

}  // namespace kobanto
