#pragma once

class Connection;

// The tables of the reference database "mRefDB" that the medication and
// ICD-10 lookups read, from the schema resource.
namespace ReferenceSchema {

// Creates every reference table and index in one transaction.
void create(const Connection& connection);

}  // namespace ReferenceSchema
