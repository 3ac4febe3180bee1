#include "netz/NetzAuftrag.h"

#include "netz/PageFetcher.h"

namespace ww {

NetzAuftrag::NetzAuftrag(QObject* parent) : QObject(parent), m_fetcher(new PageFetcher(this)) {}

NetzAuftrag::~NetzAuftrag() {
    // No `fertig` may reach a half-destroyed owner.
    blockSignals(true);
}

void NetzAuftrag::setZeitlimit(int ms) {
    m_fetcher->setZeitlimit(ms);
}

void NetzAuftrag::abbrechen() {
    // Each open request reports itself cancelled; the job then ends as usual.
    if (m_laeuft)
        m_fetcher->abbrechen();
}

bool NetzAuftrag::beginnen() {
    if (m_laeuft)
        return false;
    m_laeuft = true;
    return true;
}

} // namespace ww
