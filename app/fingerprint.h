// The fingerprint of the runtime files: its constants, and the fingerprint of bytes and of a file.
#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace keyflow {

// The constants of the fingerprint: each weight times 255 stays below the modulus, so one
// subtraction always brings a running sum back below it, and every group fits four hex digits.
inline constexpr qint32 FingerprintModulus = 65521;
inline constexpr qint32 FingerprintWeights[3] = { 7, 131, 251 };

// "LLLL-SSSS-WWWW": the length, the plain sum and the weighted sum of the bytes, each as the last
// four uppercase hexadecimal digits.
QString FingerprintOf(const QByteArray& bytes);

// The fingerprint of the file at the path. A file that cannot be opened or read fails with the
// system's reason, and leaves `fingerprint` empty.
Outcome FileFingerprint(const QString& path, QString& fingerprint);

} // namespace keyflow
