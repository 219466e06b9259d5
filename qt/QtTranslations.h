#pragma once

class QCoreApplication;
class QTranslator;

namespace kobanto::qt {

// Puts Qt's own texts (the buttons and labels of its file dialog and message boxes) into
// Japanese, like every other text of the program, whatever the system's language. The
// translator belongs to the application; it is nullptr when Qt's Japanese translations are not
// installed, and Qt's texts then stay English.
QTranslator* InstallQtJapanese(QCoreApplication& application);

}  // namespace kobanto::qt
