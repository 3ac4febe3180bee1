#pragma once

namespace ww {

// The direction of a sort done by the database.
enum class Sortierrichtung { Aufsteigend, Absteigend };

} // namespace ww
