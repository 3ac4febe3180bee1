#include "undo/Verdichtung.h"

#include "db/DbError.h"

#include <limits>
#include <memory>
#include <QtEndian>
#include <zstd.h>

namespace ww {

namespace {

constexpr qsizetype kAbGroesse = 4096;
// Fastest level: the packing runs inside the change's transaction.
constexpr int kStufe = 1;

[[noreturn]] void beschaedigt(const char* grund) {
    throw DbError(
        QStringLiteral("Der Eintrag im Änderungsverlauf ist beschädigt (%1)").arg(QString::fromUtf8(grund)));
}

} // namespace

QByteArray verdichten(const QByteArray& changeset) {
    if (changeset.size() < kAbGroesse)
        return changeset;
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> ctx(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    if (!ctx)
        return changeset;
    // With a checksum: a damaged record is refused on unpacking, never applied.
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, kStufe);
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 1);
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(changeset.size()))), Qt::Uninitialized);
    const std::size_t n = ZSTD_compress2(ctx.get(), out.data(), std::size_t(out.size()),
                                         changeset.constData(), std::size_t(changeset.size()));
    if (ZSTD_isError(n) || qsizetype(n) >= changeset.size())
        return changeset; // kept as it is: still a valid record
    out.truncate(qsizetype(n));
    return out;
}

namespace {

bool gepackt(const QByteArray& gespeichert) {
    return gespeichert.size() >= 4 && qFromLittleEndian<quint32>(gespeichert.constData()) == ZSTD_MAGICNUMBER;
}

} // namespace

qint64 entpackteGroesse(const QByteArray& gespeichert) {
    if (!gepackt(gespeichert))
        return gespeichert.size();
    const unsigned long long groesse =
        ZSTD_getFrameContentSize(gespeichert.constData(), std::size_t(gespeichert.size()));
    // The packer always states the size; a frame without it is not ours.
    if (groesse == ZSTD_CONTENTSIZE_UNKNOWN || groesse == ZSTD_CONTENTSIZE_ERROR ||
        groesse > quint64(std::numeric_limits<qint64>::max()))
        beschaedigt("Größe");
    return qint64(groesse);
}

QByteArray entpacken(const QByteArray& gespeichert, qint64 hoechstens) {
    const qint64 groesse = entpackteGroesse(gespeichert);
    if (groesse > hoechstens)
        beschaedigt("zu groß");
    if (!gepackt(gespeichert))
        return gespeichert;
    QByteArray out(qsizetype(groesse), Qt::Uninitialized);
    // Into a buffer of the stated size: a frame that holds more fails here.
    const std::size_t n = ZSTD_decompress(out.data(), std::size_t(out.size()), gespeichert.constData(),
                                          std::size_t(gespeichert.size()));
    if (ZSTD_isError(n))
        beschaedigt(ZSTD_getErrorName(n));
    if (qint64(n) != groesse)
        beschaedigt("Länge");
    return out;
}

} // namespace ww
