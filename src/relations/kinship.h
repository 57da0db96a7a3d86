// Kinship of every pair of persons, derived once from the parent and spouse
// links after the person files are read.
#pragma once

// Fills KinshipMatrix (which must be all 0 on entry) from the PersonTable and
// makes every spouse link mutual in the PersonTable, before it returns.
void DeriveKinship();

// The same derivation without waiting for it: reads the links from the
// PersonTable now and derives on a worker thread (on this thread at once
// when no worker can be started). Until AwaitKinship returns, the
// KinshipMatrix must not be read and the spouse fields of the PersonTable
// hold the links as read (made mutual only then); nothing edited after this
// call reaches the derivation. Same requirement: KinshipMatrix all 0.
void StartKinshipDerivation();

// Waits for a derivation started by StartKinshipDerivation and puts its
// spouse links into the PersonTable; then the KinshipMatrix is complete.
// Returns at once when nothing is owed. Call before anything that reads the
// matrix or the spouse fields, or writes the PersonTable's spouse fields.
void AwaitKinship();

// Stops a derivation still running and forgets it: the KinshipMatrix is left
// incomplete (to be cleared before it is used) and the PersonTable as it is.
// For the end of the program and a new start-up load. Does nothing when
// nothing is owed.
void AbandonKinship();

// 1 from StartKinshipDerivation until AwaitKinship or AbandonKinship: the
// derivation's results are not yet in.
int KinshipOwed();

// A function AwaitKinship calls right after it has put the derivation's
// spouse links into the PersonTable (null: none). A caller that keeps a
// picture of the tables as loaded takes it again there, since those links
// belong to the load, not to the user's edits.
void SetKinshipSettledHook(void (*hook)());
