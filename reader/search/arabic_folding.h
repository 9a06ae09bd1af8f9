#pragma once

#include <QString>
#include <QStringView>

namespace lumara {

// Folds Arabic text into the form searches compare: vowel marks, tanween, shadda, sukun,
// Quranic annotation marks and tatweel are dropped; أ إ آ ٱ ا and the dagger alef become ا,
// ى and ئ become ي, ؤ becomes و; Arabic-Indic digits become Latin digits; every kind of space
// becomes one ordinary space. Everything else stays as it is.
QString foldArabic(QStringView text);

// The folded form of one character, or a null QChar when folding drops it.
QChar foldedCharacter(QChar c);

} // namespace lumara
