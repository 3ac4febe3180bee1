/*
 * Carries out the CSV export and import of four kinds of data. Each menu slot only picks the
 * CsvArt; two shared methods do the work, asking the user first, running the operation under a
 * busy cursor and turning its result into a message where one is due. Both do nothing while no
 * book is connected.
 */
#include "CsvMenu.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "Guard.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>
#include <utility>

namespace ww {

namespace {

// From this size on (some ten thousand lines) an import shows its progress.
constexpr qint64 kGrosseDatei = 512 * 1024;

} // namespace

CsvMenu::CsvMenu(QWidget& fenster, Session& session, CsvSeiten seiten)
    : QObject(&fenster), m_fenster(fenster), m_session(session), m_seiten(std::move(seiten)) {}

void CsvMenu::Menu_DepotExportClick() {
    exportieren(CsvArt::Depot);
}
void CsvMenu::Menu_OBexpClick() {
    exportieren(CsvArt::Orders);
}
void CsvMenu::Menu_VKexpClick() {
    exportieren(CsvArt::Konten);
}
void CsvMenu::Menu_WPexpClick() {
    exportieren(CsvArt::Wertpapiere);
}

void CsvMenu::Menu_DepotImpClick() {
    importieren(CsvArt::Depot);
}
void CsvMenu::Menu_OBImportierenClick() {
    importieren(CsvArt::Orders);
}
void CsvMenu::Menu_VKimpClick() {
    importieren(CsvArt::Konten);
}
void CsvMenu::Menu_WPimportierenClick() {
    importieren(CsvArt::Wertpapiere);
}

void CsvMenu::exportieren(CsvArt art) {
    Session& session = m_session;
    if (!session.connected())
        return;
    // Read once: file name, question and closing message then agree on the date even if midnight
    // passes while the question is open.
    const QDate heute = Clock::today();
    const QString titel = csvExportTitel(art);
    const QString path = QDir(session.workDir()).filePath(csvDateiname(art, heute));
    // The new file replaces an old one only once it is complete.
    if (QFileInfo::exists(path) && !Prompts::ask(&m_fenster, titel, csvFrageUeberschreiben(art, heute)))
        return;
    ExportErgebnis ergebnis;
    bool ok = false;
    {
        // The block ends the busy cursor before any message box for the result opens.
        BusyCursor busy;
        ok = guarded(&m_fenster, [&] { ergebnis = csvExportieren(session.db(), art, path); });
    }
    if (!ok)
        return;
    if (ergebnis.status != ExportErgebnis::Status::Geschrieben) {
        Prompts::error(&m_fenster, titel, exportMeldung(ergebnis));
        return;
    }
    Prompts::info(&m_fenster, titel, csvMeldungErstellt(art, heute));
}

// The page of the chosen kind comes to the front before the file is picked, so it stays there even
// when the file dialog is cancelled. Only a result of Format skips the final refresh.
void CsvMenu::importieren(CsvArt art) {
    Session& session = m_session;
    if (!session.connected())
        return;
    const QString titel = csvImportTitel(art);
    if (!Prompts::confirm(&m_fenster, titel, csvErklaerung(art)))
        return;
    m_seiten.zeigen(art);
    const QString path =
        Prompts::openFile(&m_fenster, QStringLiteral("Bitte wählen Sie eine CSV Datei aus"),
                          session.workDir(), QStringLiteral("CSV (*.csv);;Alle Dateien (*.*)"));
    if (path.isEmpty())
        return;

    ImportErgebnis ergebnis;
    {
        BusyCursor busy;
        std::unique_ptr<QProgressDialog> fortschritt;
        // Stays empty for a smaller file, which is then imported without progress or a way to
        // cancel.
        ImportFortschritt melden;
        if (QFileInfo(path).size() >= kGrosseDatei) {
            fortschritt = std::make_unique<QProgressDialog>(QStringLiteral("Die Datei wird importiert …"),
                                                            QStringLiteral("Abbrechen"), 0, 1000, &m_fenster);
            fortschritt->setObjectName(QStringLiteral("ProgressDialogImport"));
            fortschritt->setWindowTitle(titel);
            // Modal from the start, so that nothing else can be clicked while it runs.
            fortschritt->setWindowModality(Qt::WindowModal);
            fortschritt->setMinimumDuration(0);
            // Otherwise the dialog would reset and hide itself on reaching 1000, although the
            // import may not have returned yet.
            fortschritt->setAutoReset(false);
            fortschritt->setValue(0);
            melden = [dialog = fortschritt.get()](qint64 done, qint64 total) {
                // Scales to thousandths, which fit an int whatever the file size: 300,000 of
                // 1,200,000 gives 250. A total of 0 counts as finished instead of dividing by
                // zero. On a modal dialog setValue also processes events, so a click on the cancel
                // button is seen by wasCanceled right after; false passes it to the import.
                dialog->setValue(total > 0 ? int(done * 1000 / total) : 1000);
                return !dialog->wasCanceled();
            };
        }
        ergebnis = csvDateiImportierenAlsAenderung(session.db(), art, path, melden);
    }
    switch (ergebnis.status) {
    case ImportErgebnis::Status::Format:
        // Nothing was written, so the page stays as it is.
        Prompts::error(&m_fenster, titel, importMeldung(ergebnis));
        return;
    // Unlike after a format error, the page is read again after this message.
    case ImportErgebnis::Status::Fehler:
        Prompts::error(&m_fenster, titel, importMeldung(ergebnis));
        break;
    // Neither outcome gets a message here; the refreshed page shows what the book now holds.
    case ImportErgebnis::Status::Fertig:
    case ImportErgebnis::Status::Abgebrochen:
        break;
    }
    m_seiten.auffrischen();
}

} // namespace ww
