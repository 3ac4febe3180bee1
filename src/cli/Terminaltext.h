#pragma once

#include <QIODevice>

namespace ww::cli {

// The text the command line writes to a terminal, with the control
// characters a book's text could smuggle in taken out: ESC, which starts the
// terminal's escape sequences, the other C0 controls but tab, line feed and
// carriage return (the progress line), DEL and the C1 controls (U+0080 to
// U+009F, among them the one-byte CSI). Everything else passes as written.
// The CSV of "export -" is data and goes to roh() as it is.
class Terminaltext final : public QIODevice {
    Q_OBJECT
public:
    explicit Terminaltext(QIODevice* roh, QObject* parent = nullptr);

    QIODevice* roh() const { return m_roh; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    QIODevice* m_roh;
    bool m_c2 = false; // the lead byte of a two-byte character ended the last write
};

} // namespace ww::cli
