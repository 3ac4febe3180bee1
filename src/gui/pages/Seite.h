#pragma once

namespace ww {

// A tab page of the main window. The window enters the page in front through
// this one function, whatever the page calls its entry otherwise.
class Seite {
public:
    virtual ~Seite() = default;
    // The page was brought to the front: it refills from the book.
    virtual void betreten() = 0;

protected:
    Seite() = default;
    Seite(const Seite&) = default;
    Seite& operator=(const Seite&) = default;
};

} // namespace ww
