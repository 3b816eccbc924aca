#pragma once
class DataGrid;

// Asks for a file name, suggesting the window's caption and the day in the program home, and writes
// what the grid shows to an .xlsx file (every window's "导出").
void ExportGridToXlsx(const DataGrid& grid);
