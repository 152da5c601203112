#pragma once

// The first start's world building.

// Lays out a new galaxy with progress lines on the screen: 1000 stars, their planets and an
// unowned colony on every habitable planet (Imperial on the home worlds), and the star list
// for the sysop. VLPlanet.DAT and VLColony.DAT are filled under temporary names and put in
// place only when both are complete; VLStars.DAT, whose presence means the galaxy exists, is
// written last, so a build that is cut short is simply made again at the next start. Uses
// the angle tables of game(). File failures end the door, except those of the star list,
// which are only logged.
void generate_galaxy();

// Lets load_angles and load_stars build their files when they are missing.
void install_world_builders();
