/*
 * Turns failures into Arabic sentences in two steps: a causeOf overload reduces a playback failure
 * kind or a caught exception to a FailureCause, and plainSentence picks the sentence for that
 * cause. Whatever has no cause of its own ends as unknown, which has a general sentence, so there
 * is text to show in each case. refusedAudioBaseSentence stands apart from that path and fills two
 * addresses into one sentence. The functions keep no state between calls.
 */
#include "reader/screen/plain_message.h"

#include "reader/platform/audio/player_exception.h"
#include "reader/platform/reader_error.h"

#include <QCoreApplication>

namespace lumara {

namespace {

// Lends the free functions below a tr() whose translation context is "PlainMessage". Renaming the
// struct changes that context, and translations stored under the old one are no longer found.
struct PlainMessage {
    Q_DECLARE_TR_FUNCTIONS(PlainMessage)
};

// An address inside Arabic text, isolated so that it reads left to right as typed.
QString leftToRight(const QString &text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the two must stay paired;
    // without them the Arabic around an address can reorder its slashes and dots.
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

QString plainSentence(FailureCause cause)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when FailureCause grows. unknown leaves the switch and gets the general sentence below
    // it.
    switch (cause) {
        case FailureCause::noConnection:
            return PlainMessage::tr("تعذّر الاتصال بخادم التلاوة. تحقق من اتصالك بالإنترنت ثم أعد المحاولة.");
        case FailureCause::slowConnection:
            return PlainMessage::tr("الاتصال بخادم التلاوة بطيء أو متقطع فتوقفت التلاوة. تحقق من اتصالك بالإنترنت "
                                    "ثم أعد المحاولة.");
        case FailureCause::serverError:
            return PlainMessage::tr("خادم التلاوة لا يستجيب كما ينبغي الآن. أعد المحاولة بعد قليل.");
        case FailureCause::fileMissing:
            return PlainMessage::tr("تلاوة هذه الآية غير موجودة على الخادم. جرّب قارئًا آخر.");
        case FailureCause::certificateRefused:
            return PlainMessage::tr("تعذّر التحقق من هوية خادم التلاوة فلم يُتصل به. تحقق من تاريخ الجهاز ووقته "
                                    "ومن الشبكة التي تتصل بها.");
        case FailureCause::unplayable:
            return PlainMessage::tr("تعذّر تشغيل ملف التلاوة لهذه الآية. أعد المحاولة أو جرّب قارئًا آخر.");
        case FailureCause::soundOutput:
            return PlainMessage::tr("تعذّر فتح جهاز الصوت. تحقق من إعدادات الصوت في جهازك.");
        case FailureCause::audioEngine:
            return PlainMessage::tr("مشغّل الصوت غير متاح فلا يمكن الاستماع إلى التلاوة. أعد تثبيت البرنامج.");
        case FailureCause::missingAsset:
            return PlainMessage::tr("بعض ملفات المصحف المثبّتة غير موجودة. أعد تثبيت البرنامج أو أعد تشغيل الإعداد.");
        case FailureCause::damagedAsset:
            return PlainMessage::tr("بعض ملفات المصحف المثبّتة تالفة. أعد تثبيت البرنامج أو أعد تشغيل الإعداد.");
        case FailureCause::preferencesNotSaved:
            return PlainMessage::tr("تعذّر حفظ الصفحة التي وصلت إليها. تحقق من المساحة الخالية على القرص ومن ملف "
                                    "الإعدادات.");
        case FailureCause::preferencesSetAside:
            return PlainMessage::tr("ملف الإعدادات أكبر مما ينبغي بكثير فنُقل جانبًا وبدأت الإعدادات من جديد.");
        case FailureCause::unknown:
            break;
    }
    return PlainMessage::tr("حدث خطأ غير متوقع. إن تكرر فأعد تشغيل البرنامج.");
}

// engineUnavailable becomes audioEngine and other becomes unknown; the rest keep their names. The
// asset and preferences causes come only from the exception overload.
FailureCause causeOf(PlaybackFailureKind kind)
{
    switch (kind) {
        case PlaybackFailureKind::noConnection:
            return FailureCause::noConnection;
        case PlaybackFailureKind::slowConnection:
            return FailureCause::slowConnection;
        case PlaybackFailureKind::serverError:
            return FailureCause::serverError;
        case PlaybackFailureKind::fileMissing:
            return FailureCause::fileMissing;
        case PlaybackFailureKind::certificateRefused:
            return FailureCause::certificateRefused;
        case PlaybackFailureKind::unplayable:
            return FailureCause::unplayable;
        case PlaybackFailureKind::soundOutput:
            return FailureCause::soundOutput;
        case PlaybackFailureKind::engineUnavailable:
            return FailureCause::audioEngine;
        case PlaybackFailureKind::other:
            break;
    }
    return FailureCause::unknown;
}

FailureCause causeOf(const std::exception_ptr &error)
{
    // std::rethrow_exception needs a non-null pointer, so the empty one is answered first.
    if (!error)
        return FailureCause::unknown;
    try {
        // Rethrowing lets the handlers sort the stored exception by type. They are tried from top
        // to bottom, so a handler for a base class has to stand below those for its derived
        // classes. The last one takes whatever is left, so the stored error does not escape to the
        // caller.
        std::rethrow_exception(error);
    } catch (const PreferencesError &error) {
        // A kind other than setAside is reported as a failure to save.
        return error.kind() == PreferencesError::Kind::setAside ? FailureCause::preferencesSetAside
                                                                : FailureCause::preferencesNotSaved;
    } catch (const AssetError &) {
        return FailureCause::missingAsset;
    } catch (const FormatError &) {
        // The reader parses only its installed files once it runs.
        return FailureCause::damagedAsset;
    } catch (const RangeError &) {
        return FailureCause::damagedAsset;
    } catch (const PlayerException &exception) {
        return exception.code() == PlayerException::engineUnavailable ? FailureCause::audioEngine
                                                                      : FailureCause::unknown;
    } catch (...) {
        return FailureCause::unknown;
    }
}

QString refusedAudioBaseSentence(const QString &refused, const QString &used)
{
    // One arg call with two arguments replaces %1 and %2 in a single pass. With two chained calls,
    // a refused value that itself contains "%1" would get the second address inserted into it.
    return PlainMessage::tr("تم تجاهل عنوان خادم التلاوة «%1» لأنه ليس عنوان https صالحًا ينتهي بـ «/». "
                            "يُستخدم %2 بدلاً منه.")
        .arg(leftToRight(refused), leftToRight(used));
}

} // namespace lumara
