/*
 * Hands callers the dialog that marks goods as special.
 */
#include "members/Hyksz_Add.h"

#include "kit/Kept.h"

TF_Hyksz_Add* F_Hyksz_Add() { return Kept<TF_Hyksz_Add>::get(); }
