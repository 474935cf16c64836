#pragma once

// The parts of a board model, for code that is handed the whole model but reads or changes only
// its board or its records: it sees those parts' headers, not the model's.

class cMeadowModel;
class cModelGrid;
class cModelRecords;

// None for none.
cModelGrid* gridOf(cMeadowModel* model);
cModelRecords* recordsOf(cMeadowModel* model);
