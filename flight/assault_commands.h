#pragma once

// ATT and OCC: the planetary assault on the colony of the planet the ship orbits.

// ATT n (or A for all): the fighters go in for air superiority.
void attack_command();
// OCC n (or A for all): with air superiority the troops land to take the colony.
void occupy_command();

// What a surface gun's hit does to the ship; set by the weapons' part of flight mode. Until it
// is set the guns' shots at the ship are rolled but do no damage.
void set_surface_gun_hit(void (*hit)());
