#pragma once

namespace kobanto {

class TForm;

// The program-wide references to the two windows, each set as soon as its creation begins.
struct Forms {
  TForm* setting = nullptr;
  TForm* henkan = nullptr;
};

}  // namespace kobanto
