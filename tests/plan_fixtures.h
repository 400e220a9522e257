#pragma once

// Plans the tests try.

#include "auction/plan.h"

// A plan with its confirmation code: the submit moment in tenths past 11:29, the delay in
// tenths of a second.
inline kestrova::Plan plan(int watch, int add, int submitTenths, int delayTenths)
{
    return {watch, add, kestrova::Moment::inTenths(submitTenths), delayTenths, true};
}
