#pragma once
// Texts of the -X family's device window.
#include <QString>

// The window's caption before its first BuildCaption.
inline const QString SKelVroXDesignCaption = QStringLiteral("(Kelvro-X Series)");
// The family's log templates: "TMPL/Mon_KelVroX.<Category>".
inline const QString SKelVroXTemplate = QStringLiteral("Mon_KelVroX");
// The whole days of a duration: "3 Days 04:05:06".
inline const QString SKelVroXDays = QStringLiteral("Days");
