#pragma once
// The tournament is pack 5, and every "is this the tournament" asks here. The orders that only
// number the packs (the map's order, the level labels, the saves' pack array) count it as a pack
// like the others, and `Levels.isTurnire` (the level is played with the lent tournament car) is a
// flag of its own.

/// The tournament's pack number.
inline constexpr int kTournamentPack = 5;

/// Whether `pack` is the tournament.
constexpr bool IsTournament(int pack) { return pack == kTournamentPack; }
