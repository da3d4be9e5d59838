#include "fingerprint.h"

#include <QFile>

namespace keyflow {

// One subtraction must bring every running sum back below the modulus, and each group must fit four
// hexadecimal digits.
static_assert(FingerprintModulus > 0 && FingerprintModulus <= 0x10000);
static_assert(FingerprintWeights[0] * 255 < FingerprintModulus && FingerprintWeights[1] * 255 < FingerprintModulus
    && FingerprintWeights[2] * 255 < FingerprintModulus);

namespace {
    // The last four uppercase hexadecimal digits of the number.
    QString group(qint64 value)
    {
        const QString hex = QStringLiteral("000") + QString::number(value, 16).toUpper();
        return hex.right(4);
    }
} // namespace

QString FingerprintOf(const QByteArray& bytes)
{
    // Kept at full width: a file of 2 GiB or more must still give its lowest four digits, not a sign.
    const qint64 length = bytes.size();
    // Reducing a running sum below the modulus after every addition leaves exactly the remainder
    // of the whole sum, so the bytes are summed first (by their position modulo three, for the
    // weights) and reduced once: the same groups at a fraction of the cost.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    quint64 sums[3] = { 0, 0, 0 };
    qsizetype p = 0;
    for (; p + 3 <= bytes.size(); p += 3) {
        sums[0] += data[p];
        sums[1] += data[p + 1];
        sums[2] += data[p + 2];
    }
    for (int k = 0; p < bytes.size(); ++p, ++k)
        sums[k] += data[p];
    const quint64 modulus = FingerprintModulus;
    const quint64 plain = (sums[0] + sums[1] + sums[2]) % modulus;
    quint64 weighted = 0;
    for (int k = 0; k < 3; ++k)
        weighted = (weighted + (sums[k] % modulus) * static_cast<quint64>(FingerprintWeights[k])) % modulus;
    return group(length) + u'-' + group(static_cast<qint64>(plain)) + u'-' + group(static_cast<qint64>(weighted));
}

QString FileFingerprint(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    return FingerprintOf(bytes);
}

} // namespace keyflow
