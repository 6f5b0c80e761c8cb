// The program's compiled-in files (table catalogue, schema, styles) live in
// this library's resource objects; this unit only gives the library a body.
namespace tendrel_resources {
int anchor = 0;
}
