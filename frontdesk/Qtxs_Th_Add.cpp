/*
 * Sets up the shared counter goods picker for returns through one configuration flag.
 */
#include "frontdesk/Qtxs_Th_Add.h"

#include "frontdesk/Qtxs_Add2.h"
#include "kit/Kept.h"

TF_Qtxs_Th_Add* F_Qtxs_Th_Add() { return Kept<TF_Qtxs_Th_Add>::get(); }

TF_Qtxs_Th_Add::TF_Qtxs_Th_Add(QWidget* parent) : GoodsPicker(CounterPickerConfig(true), parent) {}

#include "moc_Qtxs_Th_Add.cpp"
