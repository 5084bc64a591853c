/*
 * Registers the game's component types before any test runs, then hands over to GoogleTest.
 */
#include <gtest/gtest.h>

#include "game/register_types.h"

int main(int argc, char** argv) {
    dustrun::RegisterAllTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
