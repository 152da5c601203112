/*
 * Runs the colony's money and goods through one simulation step, with the treasury, metals, as the
 * state most stages share. Ore and services pay in first; the loan, welfare and taxes then draw on
 * it in that order, and running costs get only what is left. The build functions never touch the
 * treasury: they spend the industry_output that pay_running_costs has already paid for and scaled.
 * Moving a stage therefore changes who goes short when metals are scarce. Loading and storing the
 * colony is left to the caller.
 */
#include "colonies/economy_stages.h"

#include <algorithm>

#include "colonies/unemployment.h"
#include "core/game_state.h"

namespace {

colony_record& colony() { return game().colony; }

// The kept-back stock is raised by the surplus percentage.
double surplus_factor() { return (colony().surplus + 100.0) / 100.0; }

// With a threshold of 200 and a surplus of 10 the limit is 220, so 250 torpedoes sell 30 at 45 and
// bring in 1350.
void sell_above(double& stock, double limit, double price) {
  if (stock <= limit) return;
  colony().metals += (stock - limit) * price;
  stock = limit;
}

}  // namespace

void sell_excess_stock() {
  colony_record& c = colony();
  const double f = surplus_factor();
  sell_above(c.torpedoes, f * c.torpedoes_threshold, 45.0);
  sell_above(c.missiles, f * c.missiles_threshold, 52.5);
  sell_above(c.fighters, f * c.fighters_threshold, 225.0);
  sell_above(c.probes, f * c.probes_threshold, 75.0);
  sell_above(c.mercenaries, f * c.max_troops, 0.75);
  // Ore is kept at its plain threshold; the surplus percentage does not raise it.
  sell_above(c.metal_ores, c.metal_ores_threshold, 0.1);
}

void grow_population(double t) {
  colony_record& c = colony();
  // The limit is tested before the growth, so the last growing step may end above it.
  if (c.colonists >= 2.5 * c.housing) return;
  const double growth = std::min(c.living_standard * c.colonists * 0.25 * t, 1000000.0 * t);
  const double drafted = growth * c.draft_rate / 100.0;
  c.colonists += growth - drafted;
  c.mercenaries += drafted;
}

void mine_and_refine(double t) {
  colony_record& c = colony();
  const double refinable = c.refining * 30.0 * t;
  // New ore is added before the comparison below, so it can be refined in the step that mined it.
  c.metal_ores += c.metal_rating / 100.0 * c.mining * 20.0 * t;
  if (c.metal_ores > refinable) {
    c.metal_ores -= refinable;
    c.metals += refinable;
  } else {
    c.metals += c.metal_ores;
    c.metal_ores = 0.0;
  }
}

void earn_services(double t) { colony().metals += colony().service * 7.0 * t; }

void pay_loan_instalment(double t) {
  colony_record& c = colony();
  if (c.loan_left <= 0.0) return;
  // The fifth is taken once a step however short the step is; only the interest depends on t.
  const double instalment = c.metals * 0.2;
  if (instalment < c.loan_left) {
    c.loan_left -= instalment;
    c.metals -= instalment;
    // Interest falls on what the instalment leaves: 5000 owed with 2000 in the treasury pays 400,
    // and 0.3 day adds 138 to the remaining 4600.
    c.loan_left += c.loan_left * 0.1 * t;
  } else {
    c.metals -= c.loan_left;
    c.loan_left = 0.0;
  }
}

void pay_welfare(double t) {
  colony_record& c = colony();
  double unemployed = 0.0;
  double rate = 0.0;
  compute_unemployment(c, unemployed, rate);
  // Welfare the treasury cannot cover is dropped, not carried over as a debt.
  c.metals = std::max(0.0, c.metals - (0.1 * unemployed + c.bureaucrats) * t);
}

void pay_taxes(double t) {
  colony_record& c = colony();
  const double due = c.tax_rate / 100.0 * c.colonists * t;
  if (c.metals >= due) {
    c.metals -= due;
    c.taxes += due;
  } else {
    // Half goes to taxes and half stays for the running costs. The tax line must come first, as
    // the next one halves the amount it reads.
    c.taxes += c.metals / 2.0;
    c.metals /= 2.0;
  }
}

industry_output pay_running_costs(double t) {
  colony_record& c = colony();
  industry_output out{c.armaments * 2.0 * t, c.ship_yards * 5.0 * t, c.construction * 2.5 * t,
                      c.basic_industry * 10.0 * t};
  const double total = out.armaments + out.basic_industry + out.ship_yards + out.construction;
  // When no industry runs, total is 0 and a treasury of 0 takes the other branch, which keeps the
  // division away from zero.
  if (c.metals < total) {
    const double share = c.metals / total;
    out.armaments *= share;
    out.basic_industry *= share;
    out.ship_yards *= share;
    out.construction *= share;
    c.metals = 0.0;
  } else {
    c.metals -= total;
  }
  return out;
}

void build_munitions(double output) {
  colony_record& c = colony();
  const double f = surplus_factor();
  if (c.probes < f * c.probes_threshold) {
    c.probes += output / 50.0;
  } else if (c.missiles < f * c.missiles_threshold) {
    c.missiles += output / 35.0;
  } else {
    c.torpedoes += output / 30.0;
  }
}

void build_ship_yard_output(double output) {
  colony_record& c = colony();
  if (c.surface_guns >= c.surface_guns_threshold) {
    c.fighters += output / 150.0;
    return;
  }
  // Ten missing guns cost 2000, so an output of 2600 completes them and leaves 600 for 4 fighters.
  const double guns_cost = (c.surface_guns_threshold - c.surface_guns) * 200.0;
  if (guns_cost < output) {
    c.surface_guns = c.surface_guns_threshold;
    c.fighters += (output - guns_cost) / 150.0;
  } else {
    c.surface_guns += output / 200.0;
  }
}

void build_housing(double output) {
  colony_record& c = colony();
  // A unit costs 1.5 at habitability 100 and 3 at habitability 0, so an output of 300 builds 200
  // or 100 units.
  c.housing += output / (1.5 * (1.0 + (100.0 - c.habitability) / 100.0));
}
