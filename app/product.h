/*
 * One shared definition of the title, version and date strings.
 */
#pragma once

inline constexpr const char* product_title = "Void Lancer";
inline constexpr const char* product_version = "1.10";
inline constexpr const char* product_date = "December 22, 2026";
