#pragma once

namespace ww {

// A tab page of the main window. The window enters the page in front through
// betreten(), whatever the page calls its entry otherwise. After a change of
// the book the page in front reads again once (veraltet() until then); a page
// behind it does nothing, as it reads when it is entered.
class Seite {
public:
    virtual ~Seite() = default;
    // The page was brought to the front, or the book changed while it was: it refills from the book.
    void betreten() {
        m_veraltet = false;
        lesen();
    }
    // The book changed since the page last read it.
    bool veraltet() const { return m_veraltet; }
    void veralten() { m_veraltet = true; }
    // After the page's own work that changed the book (a price run): it reads
    // once when it is in front; behind another page it reads on its entry.
    void auffrischenWennVorn(bool vorn) {
        if (m_veraltet && vorn)
            betreten();
    }

protected:
    Seite() = default;
    Seite(const Seite&) = default;
    Seite& operator=(const Seite&) = default;
    // Refills the page from the book.
    virtual void lesen() = 0;
    // The page shows the book as it stands: it has just read it, or changed
    // its rows in place after its own change (keeping what a refill would
    // drop, such as the order of the rows or pasted texts).
    void gelesen() { m_veraltet = false; }

private:
    bool m_veraltet = false;
};

} // namespace ww
