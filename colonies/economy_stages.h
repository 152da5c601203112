#pragma once

// The stages of one simulation step, in the order the step runs them; each works on the
// current colony over t days.

// Sells what exceeds the kept-back stock into the treasury (the daily sale).
void sell_excess_stock();
// Colonists grow into the free housing; the drafted part of the growth becomes troops.
void grow_population(double t);
// Mines ore and refines what the refineries can take into metal.
void mine_and_refine(double t);
void earn_services(double t);
void pay_loan_instalment(double t);
void pay_welfare(double t);
void pay_taxes(double t);

// What the productive industries can spend in a step, once the treasury has paid for it.
struct industry_output {
  double armaments = 0.0;
  double ship_yards = 0.0;
  double construction = 0.0;
  double basic_industry = 0.0;
};

// Pays the industries' running costs; an empty treasury scales every industry down alike.
industry_output pay_running_costs(double t);
// Munitions: all of it to the first product that is short of its kept-back stock.
void build_munitions(double output);
// Surface guns up to their threshold, fighters from the rest.
void build_ship_yard_output(double output);
void build_housing(double output);
