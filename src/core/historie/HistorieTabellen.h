#pragma once

namespace ww {

class Database;

// The book's record of its value over time, beside the tables of the
// bookkeeping (older releases ignore both tables):
//
// depotwert: one row per day the depot was valued and per broker, plus one
//   with broker '' for all brokers together: datum "yyyy-MM-dd", marktwert
//   of the positions, cash of the settlement accounts, einlage (the capital
//   paid in so far: deposits less withdrawals up to that day), and
//   nachgerechnet: 0 for a row the valuation wrote that day, 1 for one worked
//   out afterwards from orders, bookings and stored prices. A day without
//   either has no row.
// kurshistorie: one row per security (isin) and day with the last price
//   stored that day.
//
// Created, when missing, on every writable opening, like the indexes. A book
// opened for reading may lack them: every reader treats a missing table as an
// empty history. Throws DbError.
void historieAnlegen(Database& db);

// True when the book holds both tables.
bool historieVorhanden(Database& db);

} // namespace ww
