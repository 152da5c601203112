#pragma once

// PRO: a probe from the player's ship to a star, by number or by its letter on the map.
void probe_command();
