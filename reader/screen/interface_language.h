#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace lumara {

// The language the reader's own texts are shown in. Arabic is the language they are written
// in; English is a translation loaded at start. The pages and the names of the chapters stay
// Arabic in both.
enum class InterfaceLanguage { arabic, english };

// The language for a preference value and the system's languages in order of preference (as
// QLocale::uiLanguages() gives them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG): the forced
// one, else the first of the system's languages that the reader speaks, else Arabic.
InterfaceLanguage chooseInterfaceLanguage(const QString &preference, const QStringList &systemLanguages);

// Loads the language's translation into the application (Arabic needs none) and makes the
// language's locale the default. Returns false, leaving Arabic, when the translation cannot be
// loaded. Widgets made afterwards take its texts and direction.
bool useInterfaceLanguage(InterfaceLanguage language);

// The language in use: Arabic until useInterfaceLanguage chose another.
InterfaceLanguage interfaceLanguage();

// Right to left for Arabic, left to right for English.
Qt::LayoutDirection interfaceDirection();

// A number as the interface writes it: Arabic-Indic digits in Arabic, Latin digits in English.
QString interfaceNumber(int number);

} // namespace lumara
