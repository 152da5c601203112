#pragma once

inline constexpr const char* product_title = "Void Lancer";
inline constexpr const char* product_version = "1.10";
inline constexpr const char* product_date = "December 22, 2026";
// The environment variable that maps a COM port to a serial device, and the sysop console's
// socket of a node; "%d" is the port or node number.
inline constexpr const char* port_device_variable = "VOIDLNCR_COM%d";
inline constexpr const char* console_socket_name = "VLNode%d.SCK";
