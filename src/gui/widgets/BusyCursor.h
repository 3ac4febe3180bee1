#pragma once

#include <Qt>

namespace ww {

// The busy cursor for the lifetime of a scope: the constructor shows it, the
// destructor takes it back, also when an exception leaves the scope. So each
// busy cursor is removed exactly once, by the scope that showed it; nested
// ones stack. Every busy cursor of the program goes through this class:
//
//     BusyCursor busy;                      // Qt::WaitCursor
//     BusyCursor busy(Qt::BusyCursor);      // work the user may go on beside
class BusyCursor final {
public:
    explicit BusyCursor(Qt::CursorShape form = Qt::WaitCursor);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Whether a busy cursor is up.
    static bool aktiv();

    // The normal arrow over every busy cursor for the lifetime of the scope,
    // for a message shown in the middle of busy work (the error handler's
    // box); the busy cursor is back afterwards. Does nothing when none is up.
    class Pause final {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        bool m_gesetzt = false;
    };

private:
    static int s_offen;
};

} // namespace ww
