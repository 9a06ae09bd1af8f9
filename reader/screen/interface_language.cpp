/*
 * Picks the language of the interface and holds it as shared state that the direction and number
 * helpers read on each call. The preference and the system's list are first turned into a
 * language, which is then passed to the switch. The switch keeps three things in step: the
 * installed translator, the remembered language and the default locale.
 */
#include "reader/screen/interface_language.h"

#include "reader/screen/menu_filter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <optional>

namespace lumara {

namespace {

InterfaceLanguage currentLanguage = InterfaceLanguage::arabic;

// The translation installed in the application, removed when the language changes again.
QPointer<QTranslator> installedTranslation;

// A name in another language, such as "fr_FR", gives nullopt, so the caller's search goes on to
// the next entry.
std::optional<InterfaceLanguage> languageNamed(const QString &name)
{
    // "en", "en_GB", "en-US", "ar_EG.UTF-8": the language is what comes before the territory.
    const QString language = name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (language == QLatin1String("ar"))
        return InterfaceLanguage::arabic;
    if (language == QLatin1String("en"))
        return InterfaceLanguage::english;
    return std::nullopt;
}

} // namespace

InterfaceLanguage chooseInterfaceLanguage(const QString &preference, const QStringList &systemLanguages)
{
    const QString forced = preference.trimmed();
    // Compared exactly after trimming: "en" forces English, while "EN" or "en_GB" falls through to
    // the system's list.
    if (forced == QLatin1String("ar"))
        return InterfaceLanguage::arabic;
    if (forced == QLatin1String("en"))
        return InterfaceLanguage::english;
    // For {"fr-FR", "en-US", "ar"} the answer is English: the first entry gives nothing and the
    // second ends the search.
    for (const QString &language : systemLanguages) {
        if (const std::optional<InterfaceLanguage> spoken = languageNamed(language))
            return *spoken;
    }
    return InterfaceLanguage::arabic;
}

bool useInterfaceLanguage(InterfaceLanguage language)
{
    // The QPointer is null if the application has already destroyed the translator as its child,
    // so it is not deleted twice.
    if (installedTranslation) {
        QCoreApplication::removeTranslator(installedTranslation);
        delete installedTranslation;
    }
    // Arabic is put in place before the load is tried, so a failed load returns with language and
    // locale already consistent.
    currentLanguage = InterfaceLanguage::arabic;
    QLocale::setDefault(QLocale(QLocale::Arabic));
    if (language == InterfaceLanguage::arabic)
        return true;

    auto translation = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translation->load(QStringLiteral(":/lumara/translations/lumara_en.qm")))
        return false;
    QCoreApplication::installTranslator(translation.get());
    // The unique_ptr gives up the translator only once it is installed; from here its parent, the
    // application, owns it until the next switch deletes it.
    installedTranslation = translation.release();
    currentLanguage = InterfaceLanguage::english;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
}

InterfaceLanguage interfaceLanguage()
{
    return currentLanguage;
}

Qt::LayoutDirection interfaceDirection()
{
    return currentLanguage == InterfaceLanguage::english ? Qt::LeftToRight : Qt::RightToLeft;
}

QString interfaceNumber(int number)
{
    return currentLanguage == InterfaceLanguage::english ? QString::number(number) : arabicIndicNumber(number);
}

} // namespace lumara
