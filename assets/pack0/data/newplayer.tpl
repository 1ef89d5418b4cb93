# A new player's starting values, kept with the other tables. The game starts a new player from
# pack0/config/pro_new.dat; these values follow it. In order: level, experience, money, hit points,
# magic points, attack, defence, speed, lives, stage, then eighteen values not in use yet, then the
# skill ids, their levels and the unlocked stages as comma lists.
START
ID:1
NAME:newplayer
1:0:0:100:100:10:2:4:3:1:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:601,602,603,604,605,606,607,608:1,1,1,1,1,1,1,3:1
FILE_END
