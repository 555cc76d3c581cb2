// The spell table's owner with a test spell that counts what is done to it
// and finishes when told.
#include "spells/spell.h"
#include "spells/spell_manager.h"
#include "spells/spell_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks how the manager keeps, walks and deletes its spells, using spells that do nothing but
// write their id into a shared journal. The journal lies outside the spells, so it can still be
// read after they have been deleted. A spell finishes by clearing its active flag during an
// update, and the manager then removes it and fills the gap with the last one.
struct Journal {
    std::vector<int> updated, rendered, destroyed;
};

class TestSpell : public Spell {
public:
    TestSpell(int id_, Journal& journal_) : id(id_), journal(journal_) {}
    ~TestSpell() override { journal.destroyed.push_back(id); }
    void update() override {
        journal.updated.push_back(id);
        if (finishOnUpdate) active = false;
    }
    void render() override { journal.rendered.push_back(id); }

    int id;
    Journal& journal;
    bool finishOnUpdate = false;
};

class SpellManagerTest : public ::testing::Test {
protected:
    TestSpell* Add(int id) {
        TestSpell* spell = new TestSpell(id, journal);
        manager->Add(spell);
        return spell;
    }
    int IdAt(int place) const { return static_cast<TestSpell*>(manager->spells[place])->id; }

    // Declared before the manager so that it is destroyed after it: spells still in the manager at
    // the end write to it from their destructors.
    Journal journal;
    std::unique_ptr<SpellManager> manager = std::make_unique<SpellManager>();
};

} // namespace

TEST_F(SpellManagerTest, UpdatesAllThenRemovesTheFinishedBySwap) {
    TestSpell* first = Add(0);
    TestSpell* second = Add(1);
    Add(2);
    first->finishOnUpdate = true;
    second->finishOnUpdate = true;
    // All three are updated before any is removed. Then place 0 is freed and filled from place 2,
    // and place 1, now the last, is freed with nothing to move.
    manager->Update();
    // Place 0 takes the spell from place 2; place 1 goes in the same walk.
    EXPECT_EQ(journal.updated, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(journal.destroyed, (std::vector<int>{0, 1}));
    ASSERT_EQ(manager->count, 1);
    EXPECT_EQ(IdAt(0), 2);
    // A freed place is set back to null, so no pointer to a deleted spell stays behind.
    EXPECT_EQ(manager->spells[1], nullptr);
    manager->Render();
    EXPECT_EQ(journal.rendered, (std::vector<int>{2}));
}

TEST_F(SpellManagerTest, ASpellMovedIntoAFreedPlaceWaitsForTheNextWalk) {
    TestSpell* first = Add(0);
    Add(1);
    TestSpell* last = Add(2);
    first->finishOnUpdate = true;
    last->finishOnUpdate = true;
    manager->Update();
    // Spell 2 moved into place 0 after that place was looked at.
    EXPECT_EQ(journal.destroyed, (std::vector<int>{0}));
    EXPECT_EQ(IdAt(0), 2);
    // Spell 2 is now looked at in place 0 and removed, and spell 1 moves down into its place.
    manager->Update();
    EXPECT_EQ(journal.destroyed, (std::vector<int>{0, 2}));
    EXPECT_EQ(manager->count, 1);
}

TEST_F(SpellManagerTest, TheTableFullTheNewSpellGoesAtOnce) {
    for (int i = 0; i < kMaxSpells; ++i) Add(i);
    EXPECT_EQ(manager->count, kMaxSpells);
    EXPECT_TRUE(journal.destroyed.empty());
    // The manager deletes the spell it can't hold, so the pointer returned here is already dead
    // and is not used.
    Add(kMaxSpells);
    EXPECT_EQ(journal.destroyed, (std::vector<int>{kMaxSpells}));
    EXPECT_EQ(manager->count, kMaxSpells);
    manager->Clear();
    EXPECT_EQ(manager->count, 0);
    // One more than the table holds, since the refused spell is counted too. None is deleted
    // twice.
    EXPECT_EQ(journal.destroyed.size(), size_t(kMaxSpells + 1));
}

TEST_F(SpellManagerTest, ASpellLaunchedIntoAFullTableStillSpendsItsPower) {
    for (int i = 0; i < kMaxSpells; ++i) Add(i);
    TestSpell* late = new TestSpell(kMaxSpells, journal);
    // The spell is already deleted when this returns, so its active flag has to be read before it
    // is added.
    EXPECT_TRUE(AddLaunchedSpell(*manager, late));
    EXPECT_EQ(journal.destroyed, (std::vector<int>{kMaxSpells}));
    manager->Clear();
    TestSpell* dud = new TestSpell(0, journal);
    dud->active = false; // could not take effect
    EXPECT_FALSE(AddLaunchedSpell(*manager, dud));
    // The dud is kept although the launch reports failure, and it goes in a later update.
    EXPECT_EQ(manager->count, 1);
    EXPECT_FALSE(AddLaunchedSpell(*manager, nullptr));
}

TEST_F(SpellManagerTest, TheDestructorClearsWhatIsLeft) {
    Add(0);
    Add(1);
    manager.reset();
    EXPECT_EQ(journal.destroyed.size(), 2u);
}

TEST(SpellTable, MakesNothingOutsideItsIndicesOrWithoutAnArena) {
    SpellManager manager;
    // A launch without a caster has no arena to reach the duel through.
    for (int spell : {-1, 0, 1, 2, 3, 4}) {
        SpellLaunch launch;
        launch.spell = spell;
        // Indices -1 and 4 lie outside the table, while 0 to 3 are valid and fail for want of an
        // arena. No failed launch may leave a spell behind.
        EXPECT_FALSE(LaunchSpellFromTable(manager, launch)) << spell;
    }
    EXPECT_EQ(manager.count, 0);
    EXPECT_STREQ(kSpellTable[kFireball].element, "fire");
}
