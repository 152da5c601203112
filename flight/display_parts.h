#pragma once

// The pieces the display's draw_changes and full_redraw are made of.

// Every cell of the drawn copy becomes a dot in colour 8, the centre the ship.
void reset_drawn_map();
// Sends the map cells that differ from the drawn copy, row by row in runs.
void draw_map_changes();
void draw_object_list();
void draw_status_fields();
