#pragma once

// The class a ship of so many hull sections belongs to ("Scout", "Destroyer", ...).
const char* ship_class_name(int hulls);
