#pragma once

#include <QString>

// The program's caption: maker, product and version, with a beta suffix for a
// pre-release version text. The main window, the application title, the tray
// hint, message boxes and dialogs all show it.
namespace zv::program {

inline const QString kMaker = QStringLiteral("KORVEDAN");
inline const QString kProduct = QStringLiteral("Zelvanor");
// The version text of this program.
inline const QString kVersionText = QStringLiteral("s1.02.01");

// " (Beta-NN)" for an eleven-character version text ("s1.02.01.NN"), else empty.
QString BetaEki(const QString& versionText = kVersionText);

// "KORVEDAN Zelvanor " + the first eight characters of the version text + BetaEki.
QString baslikMetni(const QString& versionText = kVersionText);

} // namespace zv::program
