#!/usr/bin/perl
# Reads a 278 request file with X12::Parser and the loop description given,
# and prints each loop it finds with the ids of its segments, one a line:
# "2010C NM1 REF DMG". Segments the description does not place are dropped
# by the parser, so a segment in the wrong loop shows as missing.
# Usage: perl loops278.pl CF FILE
use strict;
use warnings;
use X12::Parser;

my ($cf, $file) = @ARGV;
my $p = X12::Parser->new;
$p->parsefile(file => $file, conf => $cf);
while (my ($pos, $loop) = $p->get_next_pos_loop) {
    my @ids = grep { /\S/ } map { (split /\Q${\ $p->get_element_separator}\E/, $_)[0] } $p->get_loop_segments;
    print join(' ', $loop, @ids), "\n";
}
