#pragma once

// Fills game().colony afresh as colony number on planet planet (0-7) of game().system, its
// last update now. A home world becomes the Imperial colony with its name and inexhaustible
// stock; any other planet an unowned colony of 5000 colonists named "system.planet", with a
// loan that is smaller the more habitable the planet.
void new_colony(int planet, int number);
