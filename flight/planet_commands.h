#pragma once

// The commands that deal with the colony below the ship and with the ship's own holdings:
// COL ABA TAX PAY DEB BAN FIG TRO FUE in orbit, BAS BAR SEL anywhere.

void colonize_command();
void abandon_command();
void tax_command();
void pay_command();
void debt_command();
void bank_command();
void fighters_command();
void troops_command();
void fuel_command();
void bases_command();
void barge_command();
void self_destruct_command();

// The next page of the colony list (an Enter while it is up).
void continue_bases();
