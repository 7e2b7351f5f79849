// The hourglass while a routine works; the default cursor again when it leaves,
// on every path.
#pragma once

class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    void restore();  // back to the default cursor before the scope ends
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
private:
    bool active_ = false;
};

// Brings the application's window to the front (before most messages).
void BringApplicationToFront();
